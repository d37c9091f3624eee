// Small helpers shared by the fuzz harnesses: a scratch folder, files written from bytes, and
// the splitting of one input into several records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz
{
// A folder of its own for this process, made on first use under $TMPDIR (else /dev/shm, else
// /tmp) and removed at exit.
const std::string& ScratchFolder();
// Writes the bytes to the file, replacing it; aborts when that fails (a harness fault).
void WriteFile(const std::string& path, const std::string& bytes);
// The input split at each line feed (the line feeds dropped); an empty input gives one empty record.
std::vector<std::string> SplitRecords(const std::uint8_t* data, std::size_t size, char separator = '\n');
}  // namespace fuzz

// The bytes of one command for a unit, without the trailing byte 0 that goes on the wire.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CByteBuffer
{
public:
    CByteBuffer() = default;
    // The characters of a NUL-terminated text, without the NUL; a null pointer gives no bytes.
    explicit CByteBuffer(const char* text);
    // Every character of the text, a byte 0 inside included.
    explicit CByteBuffer(const std::string& text);

    void Append(std::uint8_t byte);
    void Append(const void* bytes, std::size_t count);
    void Clear();

    std::size_t GetSize() const { return mBytes.size(); }
    const std::uint8_t* GetData() const { return mBytes.data(); }
    // The bytes as a string object (byte 0 included where there is one).
    std::string ToString() const;

    bool operator==(const CByteBuffer& other) const { return mBytes == other.mBytes; }
    bool operator!=(const CByteBuffer& other) const { return mBytes != other.mBytes; }

private:
    std::vector<std::uint8_t> mBytes;
};

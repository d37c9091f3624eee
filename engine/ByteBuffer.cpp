// The bytes of one command for a unit.
#include "engine/ByteBuffer.h"

#include <cstring>

CByteBuffer::CByteBuffer(const char* text)
{
    // A null pointer leaves the buffer empty rather than reaching strlen.
    if (text)
    {
        Append(text, std::strlen(text));
    }
}

CByteBuffer::CByteBuffer(const std::string& text)
    : mBytes(text.begin(), text.end())
{
}

void CByteBuffer::Append(std::uint8_t byte)
{
    mBytes.push_back(byte);
}

void CByteBuffer::Append(const void* bytes, std::size_t count)
{
    // The early return keeps a null pointer out of the pointer arithmetic and the insert below.
    if (!bytes || count == 0)
    {
        return;
    }
    const std::uint8_t* first = static_cast<const std::uint8_t*>(bytes);
    mBytes.insert(mBytes.end(), first, first + count);
}

void CByteBuffer::Clear()
{
    mBytes.clear();
}

std::string CByteBuffer::ToString() const
{
    // The string is built from the iterators, not read as a C string, so zero bytes inside it are
    // kept.
    return std::string(mBytes.begin(), mBytes.end());
}

// Text views of a recorded datagram.
#include "tools/fakeunit/FakeDatagram.h"

std::string CFakeDatagram::GetWord() const
{
    std::string text = GetText();
    return text.substr(0, 5);
}

std::string CFakeDatagram::GetText() const
{
    return bytes.substr(0, bytes.find('\0'));
}

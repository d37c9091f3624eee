// Fuzzes the typed value's text form: CArgument::Parse for every type tag. The only exception
// allowed out is boost::bad_lexical_cast, and after it the value must be as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/lexical_cast.hpp>

#include "shared/values/Argument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Byte 0: the type tag (numbers above the last type included); the rest: the text.
    if (size < 1)
    {
        return 0;
    }
    const TArgumentType type = static_cast<TArgumentType>(data[0] % 32);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    CArgument value(type);
    const std::string before = value.ToString();
    try
    {
        value.Parse(text);
    }
    catch (const boost::bad_lexical_cast&)
    {
        if (value.ToString() != before || value.GetType() != type)
        {
            __builtin_trap();  // a failed parse changed the value
        }
        return 0;
    }
    if (value.GetType() != type)
    {
        __builtin_trap();  // Parse never changes the type
    }
    // What was read writes out and reads back as itself (files and messages rely on it).
    const std::string written = value.ToString();
    CArgument again(type);
    try
    {
        again.Parse(written);
    }
    catch (const boost::bad_lexical_cast&)
    {
        __builtin_trap();  // the value's own text does not read
    }
    if (again.ToString() != written)
    {
        __builtin_trap();  // the text does not read back as itself
    }
    (void)again.ToDisplayString();
    return 0;
}

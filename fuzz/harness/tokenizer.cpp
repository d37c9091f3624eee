// Fuzzes the key-value reader: CTokenizer over a file holding the input, read to its end token by
// token, then again with the block and word skipping, and the value readers on every token.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harness/FuzzSupport.h"
#include "shared/foundation/Tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = fuzz::ScratchFolder() + "/keys.txt";
    fuzz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));

    CTokenizer tokenizer(path);
    if (tokenizer.IsFailed())
    {
        __builtin_trap();  // the file was just written
    }
    // Every token consumes at least one byte, so the end comes within size + 1 tokens.
    std::size_t tokens = 0;
    while (tokenizer.Next() != TOKEN_END)
    {
        if (++tokens > size + 1 || tokenizer.GetToken().size() > CTokenizer::kMaxTokenLength)
        {
            __builtin_trap();  // no progress, or a token longer than kept
        }
        (void)tokenizer.GetInteger();
        (void)tokenizer.GetFloat();
        (void)tokenizer.GetBool();
        (void)tokenizer.GetColour();
    }

    tokenizer.Rewind();
    tokens = 0;
    while (tokenizer.NextToken() != TOKEN_END)
    {
        if (++tokens > size + 1)
        {
            __builtin_trap();
        }
        if (tokenizer.GetToken() == "{")
        {
            tokenizer.SkipBlock();
        }
    }
    tokenizer.Rewind();
    (void)tokenizer.SkipTo("}");
    return 0;
}

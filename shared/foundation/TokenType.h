// Kinds of token that the key-value text reader hands out.
#pragma once

enum TTokenType : int
{
    TOKEN_WORD = 0,
    TOKEN_INTEGER = 1,
    TOKEN_FLOAT = 2,
    TOKEN_NEWLINE = 3,
    TOKEN_END = 4,
    TOKEN_PUNCTUATION = 5,
    TOKEN_STRING = 6,
    TOKEN_COMMENT = 7,
    TOKEN_START = 8
};

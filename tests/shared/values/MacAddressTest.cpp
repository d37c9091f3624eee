// Text form and byte access of CMacAddress.
#include "shared/values/MacAddress.h"

#include <gtest/gtest.h>

TEST(MacAddress, TextForm)
{
    struct Case
    {
        CMacAddress mac;
        const char* text;
    };
    const Case cases[] = {
        {CMacAddress(), "00:00:00:00:00:00"},
        {CMacAddress(0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E), "00:1A:2B:3C:4D:5E"},
        {CMacAddress(0xFF, 0xFE, 0xab, 0x0c, 0x01, 0x10), "FF:FE:AB:0C:01:10"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, c.mac.ToString());
        // Six bytes of two hex digits plus five colons make 17 characters. Each byte is written
        // with two uppercase digits, so 0x0c gives "0C" and 0x01 gives "01".
        EXPECT_EQ(17u, c.mac.ToString().size());
    }
}

TEST(MacAddress, BytesInShownOrder)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    // The array constructor takes the bytes in the order they are shown. Index 6 lies past the six
    // bytes, so GetByte(6) reads 0.
    CMacAddress mac(bytes);
    EXPECT_EQ(CMacAddress(1, 2, 3, 4, 5, 6), mac);
    for (unsigned i = 0; i < CMacAddress::kByteCount; ++i)
        EXPECT_EQ(bytes[i], mac.GetByte(i));
    EXPECT_EQ(0, mac.GetByte(6));

    mac.SetByte(5, 0xEE);
    mac.SetByte(6, 0x99); // out of range: ignored
    EXPECT_EQ("01:02:03:04:05:EE", mac.ToString());
    EXPECT_TRUE(mac != CMacAddress(bytes));

    // A null pointer gives the all-zero address, the same as the default constructor.
    EXPECT_EQ(CMacAddress(), CMacAddress(nullptr));
}

// Parsing, text forms and byte order of CIpAddress.
#include "shared/values/IpAddress.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

namespace
{
// Each row holds the text given to Parse, the four bytes expected in dotted order, the expected
// port, and whether Parse should throw boost::bad_lexical_cast instead of returning true.
struct IpParseCase
{
    const char* text;
    uint8_t first, second, third, fourth; // dotted order
    uint16_t port;
    bool throws;
};
}

TEST(IpAddress, DefaultIsZero)
{
    const CIpAddress a;
    EXPECT_EQ(0u, a.GetAddress());
    EXPECT_EQ(0u, a.GetPort());
    EXPECT_EQ("0.0.0.0", a.ToString());
    EXPECT_EQ("0.0.0.0:0", a.ToStringWithPort());
}

TEST(IpAddress, ByteOrderPutsFirstNumberHighest)
{
    CIpAddress a;
    ASSERT_TRUE(a.Parse("192.168.1.10"));
    EXPECT_EQ(0xC0A8010Au, a.GetAddress());
    EXPECT_EQ(192, a.GetByte(3));
    EXPECT_EQ(168, a.GetByte(2));
    EXPECT_EQ(1, a.GetByte(1));
    EXPECT_EQ(10, a.GetByte(0));
    EXPECT_EQ(0, a.GetByte(4));

    ASSERT_TRUE(a.Parse("255.255.255.0"));
    EXPECT_EQ(0xFFFFFF00u, a.GetAddress());
    EXPECT_EQ("255.255.255.0", a.ToString());

    // The five-part constructor and the (word, port) constructor must build equal values from the
    // same bytes and port.
    EXPECT_EQ(CIpAddress(192, 168, 1, 10, 80), CIpAddress(0xC0A8010Au, 80));
    CIpAddress b;
    b.SetByte(3, 10);
    b.SetByte(7, 99); // out of range: ignored
    EXPECT_EQ("10.0.0.0", b.ToString());
}

TEST(IpAddress, ParseTable)
{
    const IpParseCase cases[] = {
        {"192.168.1.10", 192, 168, 1, 10, 0, false},
        {"192.168.1.10:8080", 192, 168, 1, 10, 8080, false},
        {"10.0.0.1.99", 10, 0, 0, 1, 99, false}, // "." also separates the port
        {"10:0:0:1:99", 10, 0, 0, 1, 99, false},
        {"10.1", 10, 1, 0, 0, 0, false},
        {"7", 7, 0, 0, 0, 0, false},
        {"1.2.3.4:5:6", 1, 2, 3, 4, 5, false},   // text after the fifth piece is ignored
        {"1.2.3.4:5:junk", 1, 2, 3, 4, 5, false},
        {"300.256.1.2:70000", 44, 0, 1, 2, 4464, false}, // low 8 / low 16 bits
        {"010.001.000.009", 10, 1, 0, 9, 0, false},
        {"-1.0.0.0", 255, 0, 0, 0, 0, false},
        {"255.255.255.255:65535", 255, 255, 255, 255, 65535, false},
        // Failures keep what was stored before the failing piece.
        {"", 0, 0, 0, 0, 0, true},
        {"10..1", 10, 0, 0, 0, 0, true},
        {"1.2.3.4.", 1, 2, 3, 4, 0, true},
        {"1.2.3.4:", 1, 2, 3, 4, 0, true},
        {"1.2.x.4", 1, 2, 0, 0, 0, true},
        {" 1.2.3.4", 0, 0, 0, 0, 0, true},
        {"1.2.3.4 ", 1, 2, 3, 0, 0, true},
        {"1.2.3.4:80 ", 1, 2, 3, 4, 0, true},
        {"host.local", 0, 0, 0, 0, 0, true},
        {"4294967296.1.1.1", 0, 0, 0, 0, 0, true},
        {"0x10.0.0.1", 0, 0, 0, 0, 0, true},
    };
    for (const IpParseCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        CIpAddress a(0x01020304u, 1234); // Parse starts from zero
        if (c.throws)
            EXPECT_THROW(a.Parse(c.text), boost::bad_lexical_cast);
        else
            EXPECT_TRUE(a.Parse(c.text));
        // Equality also compares the port. The text form is printed on a mismatch so the whole
        // stored value can be seen.
        EXPECT_EQ(CIpAddress(c.first, c.second, c.third, c.fourth, c.port), a)
            << a.ToStringWithPort();
    }
}

TEST(IpAddress, TextForms)
{
    EXPECT_EQ("192.168.1.10", CIpAddress(192, 168, 1, 10, 16945).ToString());
    EXPECT_EQ("192.168.1.10:16945", CIpAddress(192, 168, 1, 10, 16945).ToStringWithPort());
    EXPECT_EQ("255.255.255.255:65535", CIpAddress(0xFFFFFFFFu, 65535).ToStringWithPort());

    for (const char* text : {"0.0.0.0:0", "127.0.0.1:16945", "10.20.30.40:65535"})
    {
        CIpAddress a;
        a.Parse(text);
        EXPECT_EQ(text, a.ToStringWithPort());
    }
}

// Changing the first byte, the last byte or only the port is each enough to make two addresses
// differ.
TEST(IpAddress, EqualityCoversBytesAndPort)
{
    const CIpAddress a(10, 0, 0, 1, 80);
    EXPECT_TRUE(a == CIpAddress(10, 0, 0, 1, 80));
    EXPECT_TRUE(a != CIpAddress(10, 0, 0, 1, 81));
    EXPECT_TRUE(a != CIpAddress(10, 0, 0, 2, 80));
    EXPECT_TRUE(a != CIpAddress(11, 0, 0, 1, 80));
}

// Parsing outside XML without reading past it, and measuring nesting before parsing.
#include "shared/foundation/XmlInput.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace
{
// The discovery datagram: an XML declaration makes the document UTF-8 and the text ends
// on the lead byte 0xC9.
const std::string kDatagram = std::string("<?xml?><kelmar_identify label=\"Kalvind\"><ip>10.0.0.1</ip>") + "\xC9";

// Texts that end on a UTF-8 lead byte in a UTF-8 document (declaration or byte-order mark).
const std::string kHostile[] = {
    kDatagram,
    "<?xml version=\"1.0\" ?>\n<backup><settings><label>x\xC9",
    "<?xml version=\"1.0\" ?><a>\xF0",
    "\xEF\xBB\xBF<a>text\xE3",
    "\xEF\xBB\xBF<a b=\"\xF4",
};

// Memory whose next page cannot be touched: bytes placed at the end of the first page are
// followed directly by the inaccessible one, so a read past them is a crash.
class CGuardedBuffer
{
public:
    CGuardedBuffer()
    {
        mPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* memory = ::mmap(nullptr, 2 * mPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory != MAP_FAILED)
        {
            mBase = static_cast<char*>(memory);
            if (::mprotect(mBase + mPage, mPage, PROT_NONE) != 0)
            {
                ::munmap(mBase, 2 * mPage);
                mBase = nullptr;
            }
        }
    }
    ~CGuardedBuffer()
    {
        if (mBase != nullptr)
        {
            ::munmap(mBase, 2 * mPage);
        }
    }
    CGuardedBuffer(const CGuardedBuffer&) = delete;
    CGuardedBuffer& operator=(const CGuardedBuffer&) = delete;

    bool IsReady() const { return mBase != nullptr; }

    // The bytes, ending right before the inaccessible page.
    const char* Place(const char* bytes, std::size_t size)
    {
        char* start = mBase + mPage - size;
        std::memcpy(start, bytes, size);
        return start;
    }

private:
    std::size_t mPage = 0;
    char* mBase = nullptr;
};
}

TEST(XmlInput, PaddedCopyEndsAtTheFirstZeroAndIsFollowedByZeros)
{
    const std::vector<char> padded = PadXmlInput(std::string("<a>x\0<b>", 8));
    ASSERT_EQ(padded.size(), 4 + kXmlInputPadding);
    EXPECT_EQ(std::string(padded.data(), 4), "<a>x");
    for (std::size_t i = 4; i < padded.size(); ++i)
    {
        EXPECT_EQ(padded[i], '\0');
    }
    EXPECT_EQ(PadXmlInput("").size(), kXmlInputPadding);
}

// The library's own parse of a text whose terminator is the last byte we own reads on: the guard
// page makes that visible as a crash. This shows the test below can see an over-read.
TEST(XmlInputDeathTest, TheLibraryAloneReadsPastTheTerminator)
{
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    CGuardedBuffer guard;
    ASSERT_TRUE(guard.IsReady());
    const std::string terminated = kDatagram + std::string(1, '\0');
    const char* text = guard.Place(terminated.data(), terminated.size());
    EXPECT_DEATH(
        {
            TiXmlDocument document;
            document.Parse(text);
        },
        "");
}

TEST(XmlInput, NoTextEndingOnALeadByteIsReadPastItsPadding)
{
    CGuardedBuffer guard;
    ASSERT_TRUE(guard.IsReady());
    for (const std::string& hostile : kHostile)
    {
        const std::vector<char> padded = PadXmlInput(hostile);
        const char* text = guard.Place(padded.data(), padded.size());
        TiXmlDocument document;
        ParsePaddedXml(document, text, TIXML_DEFAULT_ENCODING);
        SUCCEED() << "parsed without leaving the buffer: " << hostile.size() << " bytes";
    }
}

TEST(XmlInput, OrdinaryDocumentsParseAsBefore)
{
    TiXmlDocument document;
    ParseXmlInput(document, "<?xml version=\"1.0\" ?><a b=\"1\"><c>caf\xC3\xA9</c></a>");
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    const TiXmlElement* c = document.FirstChildElement("a")->FirstChildElement("c");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->GetText(), "caf\xC3\xA9");
}

TEST(XmlInput, NestingIsMeasuredAsTheLibraryReadsTheText)
{
    struct Case
    {
        std::string text;
        bool readable;
        std::size_t depth;
    };
    const std::string deep = "<backup>" + [] {
        std::string many;
        for (int i = 0; i < 40000; ++i)
        {
            many += "<a>";
        }
        return many;
    }();
    const Case cases[] = {
        {"", true, 0},
        {"<a/>", true, 1},
        {"<a><b/><b/><b/><b></b></a>", true, 2},
        {"<?xml version=\"1.0\" ?>\n<a>\n  <b>\n    <c x=\"1\" y='2' />\n  </b>\n</a>\n", true, 3},
        {deep, true, 40001},
        // Markup inside comments, CDATA, declarations and quoted values does not nest.
        {"<a><!-- <b><b><b> --><![CDATA[<b><b>]]><!DOCTYPE <b>><c d=\"<b><b>\" e='/>'/></a>", true, 2},
        // A '>' inside a quoted value does not end the tag; "/>" there does not close it.
        {"<a x=\"/>\"><a x=\"/>\"><a x=\"/>\">", true, 3},
        {"<a x = \"/>\" ><a>", true, 2},
        // Text that holds "/>" closes nothing.
        {"<a>/><a>/><a>/>", true, 3},
        // A byte-order mark is skipped between top-level nodes like white space.
        {"<?xml?>\xEF\xBB\xBF<a><a>", true, 2},
        // The library stops at text outside the root.
        {"<a/>text<a><a><a>", true, 1},
        // Where the library would fail, or could read a UTF-8 sequence over a '<' or a quote,
        // the text is not read.
        {"<a b=\"1></a>", false, 0},
        {"<a b=x\"y>", false, 0},
        {"<a b>", false, 0},
        {"<a / >", false, 0},
        {"<a>x\xC9</a>", false, 0},
        {"<a b=\"\xE3\"><a>", false, 0},
        {"<a>x\xC9", false, 0},
    };
    for (const Case& c : cases)
    {
        std::size_t depth = 99;
        std::string problem;
        EXPECT_EQ(MeasureXmlNesting(c.text, depth, problem), c.readable) << c.text.substr(0, 60) << " " << problem;
        if (c.readable)
        {
            EXPECT_EQ(depth, c.depth) << c.text.substr(0, 60);
        }
        else
        {
            EXPECT_FALSE(problem.empty());
        }
    }
}

// What a restore puts on a unit, in a form that the file's commands and a read of the unit both
// give, so that the two can be compared field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CVind;

// Reads `count` numbers, each followed by one blank or the end, from the start of a command's
// argument ("1 0 Go"); `rest` gets what follows. False when they do not read.
bool ReadCommandIndexes(const std::string& argument, unsigned count, std::uint32_t* indexes, std::string& rest);

struct CUnitImage
{
    // One value: its text, the set command that gives it (the file's own, for the image of a
    // file) and the query that reads it back.
    struct CField
    {
        std::string value;
        std::string command;
        std::string query;
        // False when the command that gives the value is longer than a command can carry: the
        // unit gets the value cut, and it is never mended.
        bool carried = true;
    };
    // Fields by their set word ("satfe", "sacla", "slabl").
    typedef std::map<std::string, CField> TFields;
    struct CTaskImage
    {
        std::string type;  // set only by "sacad"
        bool typeCarried = true;
        TFields fields;
    };
    struct CActionImage
    {
        TFields fields;
        std::vector<CTaskImage> tasks;
    };
    struct CListImage
    {
        std::string source;  // set only by "samad"
        CField enabled;      // "1" or "0"
        std::vector<CActionImage> actions;
    };

    TFields settings;
    std::vector<CListImage> lists;

    // What a command does to the lists' shape, and the count that confirms it afterwards.
    enum TShapeStep
    {
        SHAPE_NONE,
        SHAPE_CLEAR,  // "samcl": "gamco" reads 0
        SHAPE_APPEND  // "samad", "salad", "sacad": `countQuery` reads `count`, one more than before
    };
    struct CStep
    {
        TShapeStep kind = SHAPE_NONE;
        std::string countQuery;
        std::uint32_t count = 0;
    };

    // Longest command of numbers and a text that a unit takes; "slabl" and "samad", which join
    // their word and text, have no such limit.
    static constexpr std::size_t kMaxCommandBytes = 255;
    // The command as it can be sent: cut to kMaxCommandBytes when it is one of numbers and a text.
    static std::string Carried(const std::string& command);

    std::size_t CountActions() const;
    std::size_t CountTasks() const;
    // The fields of the image that no command can carry whole, in the operator's words, "" when
    // there are none: "1 action label is longer than a command can carry (list 1, action 1)".
    std::string DescribeUncarried() const;

    // The unit that a restore's commands build from an empty one: the settings they set, and the
    // fields of every list, action and task they set, whole. Unknown or malformed commands are
    // skipped. `steps`, when given, gets what each command does to the shape.
    static CUnitImage FromCommands(const std::vector<std::string>& commands, std::vector<CStep>* steps = nullptr);
    // What the unit object holds (its last read): every setting and field. The caller holds the
    // unit's lock.
    static CUnitImage FromUnit(const CVind& unit);
};

// How a unit differs from what a file's image wants of it.
struct CImageDifference
{
    // The lists, actions or tasks differ in number or kind (source, task type): set commands
    // cannot mend that.
    bool structural = false;
    // The file's commands that give the differing values, and the queries that read them back.
    std::vector<std::string> mends;
    std::vector<std::string> queries;
    // Where each differing value is, in the operator's words ("label", "list 2, action 3: trigger
    // flank").
    std::vector<std::string> fields;
    // In the operator's words, "" when nothing differs: "the unit holds 200 of the file's 204
    // tasks", "2 values on the unit differ from the file's: label; list 2, action 3: trigger flank".
    std::string what;

    bool IsNone() const { return what.empty(); }
    // Compares the fields the wanted image has (a field it does not set, or that no command
    // carries whole, is not compared).
    static CImageDifference Compare(const CUnitImage& wanted, const CUnitImage& held);
};

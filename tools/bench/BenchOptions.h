// Command lines of the benchmark and soak programs: "--name value" options, --help and number values.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace bench
{
// Takes one option's value; false when the value is not good.
typedef std::function<bool(const char* value)> TTakeValue;

// What a program does after reading its command line.
enum TParsed
{
    PARSED_RUN,    // go on
    PARSED_HELP,   // the usage was printed: exit 0
    PARSED_ERROR,  // said on standard error: exit 2
};

// Reads "--name value" pairs into the takers of their names; "--help" or "-h" prints the usage.
// Errors are said on standard error after the program's name.
inline TParsed ParseOptions(int argc, char** argv, const char* program,
                            const std::map<std::string, TTakeValue>& takers, void (*usage)(const char* program))
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h")
        {
            usage(argv[0]);
            return PARSED_HELP;
        }
        const auto taker = takers.find(option);
        if (taker == takers.end())
        {
            std::fprintf(stderr, "%s: unknown option \"%s\" (try --help)\n", program, option.c_str());
            return PARSED_ERROR;
        }
        if (i + 1 >= argc)
        {
            std::fprintf(stderr, "%s: option %s needs a value (try --help)\n", program, option.c_str());
            return PARSED_ERROR;
        }
        const char* value = argv[++i];
        if (!taker->second(value))
        {
            std::fprintf(stderr, "%s: option %s needs a valid value, got \"%s\" (try --help)\n", program,
                         option.c_str(), value);
            return PARSED_ERROR;
        }
    }
    return PARSED_RUN;
}

// The whole text as a decimal number from low to high.
inline bool ReadNumber(const char* text, long long low, long long high, long long& number)
{
    char* end = nullptr;
    errno = 0;
    number = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && number >= low && number <= high;
}

// A taker that stores a number from low to high.
template <class TNumber>
TTakeValue Number(TNumber& target, long long low, long long high)
{
    return [&target, low, high](const char* value)
    {
        long long number = 0;
        if (!ReadNumber(value, low, high, number))
            return false;
        target = static_cast<TNumber>(number);
        return true;
    };
}

// A taker of a comma-separated list of numbers from low to high ("500,3"), replacing the list.
inline TTakeValue NumberList(std::vector<unsigned>& target, long long low, long long high)
{
    return [&target, low, high](const char* value)
    {
        std::vector<unsigned> numbers;
        std::istringstream list(value);
        std::string item;
        while (std::getline(list, item, ','))
        {
            long long number = 0;
            if (!ReadNumber(item.c_str(), low, high, number))
                return false;
            numbers.push_back(static_cast<unsigned>(number));
        }
        if (numbers.empty())
            return false;
        target = numbers;
        return true;
    };
}

// A taker that stores the value as it is.
inline TTakeValue Text(std::string& target)
{
    return [&target](const char* value)
    {
        target = value;
        return true;
    };
}
}  // namespace bench

// Sets or unsets an environment variable for a test and restores it afterwards.
#pragma once

#include <cstdlib>
#include <string>

class CScopedEnv {
public:
    // A null value unsets the variable.
    CScopedEnv(const std::string& name, const char* value) : mName(name)
    {
        const char* old = std::getenv(name.c_str());
        mHadValue = old != nullptr;
        if (old)
            mOldValue = old;
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    CScopedEnv(const std::string& name, const std::string& value) : CScopedEnv(name, value.c_str()) {}
    ~CScopedEnv()
    {
        if (mHadValue)
            setenv(mName.c_str(), mOldValue.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string mName;
    bool mHadValue = false;
    std::string mOldValue;
};

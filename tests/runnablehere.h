// Kelmora tests: the cases of a table that can run on this system.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "needs.h"

// Names the cases left out here, with their reasons, when the tests start.
class leftoutcases : public testing::Environment {
public:
    static void add(const std::string& name, const std::string& why)
    {
        static leftoutcases* const cases = [] {
            auto* made = new leftoutcases;
            testing::AddGlobalTestEnvironment(made); // GoogleTest owns it from here
            return made;
        }();
        cases->lines_.push_back(name + ": " + why);
    }
    void SetUp() override
    {
        for (const std::string& line : lines_)
            std::printf("Left out here: %s\n", line.c_str());
    }

private:
    std::vector<std::string> lines_;
};

// The cases of a table that can run here. The others are not made into tests,
// so that wherever the tests run every test runs; each is named with its reason.
template <typename Case>
std::vector<Case> runnablehere(std::initializer_list<Case> cases)
{
    std::vector<Case> kept;
    for (const Case& c : cases) {
        if (const std::string why = unmet(c.needs); why.empty())
            kept.push_back(c);
        else
            leftoutcases::add(c.name, why);
    }
    return kept;
}

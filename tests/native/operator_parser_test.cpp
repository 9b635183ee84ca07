// Comparison operator texts: each accepted spelling and its code, and the texts refused.
#include "values/operator_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One spelling: the text given, the code the parser returns, and the text as the parser leaves it
// after taking out blanks and zero bytes.
struct OpCase {
    std::string input;
    int code;
    std::string rewritten;
};

TEST(OperatorParser, CodesAndRewrittenText) {
    using namespace std::string_literals;
    // Codes 1 to 6 are the six comparisons. A repeated character keeps its code (">>" gives 1). 7
    // is operator characters in no known order, 8 is text holding any other character, and 9 is
    // nothing left.
    const OpCase cases[] = {
        {">", 1, ">"},
        {"<", 2, "<"},
        {"<>", 3, "<>"},
        {"><", 3, "><"},
        {"=", 4, "="},
        {">=", 5, ">="},
        {"=>", 5, "=>"},
        {"< =", 6, "<="},
        {"=<", 6, "=<"},
        {"<=", 6, "<="},
        {"> >", 1, ">>"},
        {" = = ", 4, "=="},
        {"<>=", 7, "<>="},
        {"=><<", 7, "=><<"},
        {"<-/", 8, "<-/"},
        {"< = x", 8, "<=x"},
        {"\t<", 8, "\t<"},  // only blanks are removed, not other white space
        {"", 9, ""},
        {"    ", 9, ""},
        {"<\0="s, 6, "<="},
        {" \0\0 "s, 9, ""},
        {"\0>\0 "s, 1, ">"},
    };
    for (const auto& c : cases) {
        // A copy is made because operator_parse rewrites its argument.
        std::string text = c.input;
        EXPECT_EQ(qv::operator_parse(text), c.code) << '"' << c.input << '"';
        EXPECT_EQ(text, c.rewritten) << '"' << c.input << '"';
    }
}

TEST(OperatorParser, OnlySixCodesAreUsable) {
    // Only codes 1 through 6 count as usable; 0 and 7 to 10 do not.
    for (int code = 0; code <= 10; ++code) EXPECT_EQ(qv::operator_usable(code), code >= 1 && code <= 6) << code;
}

}  // namespace

// CSSFuncParamChecker: how many arguments the CSS functions that a sheet can check take, and what each may be.
//
// One table, built when the library loads and never changed: a function's fewest arguments and a rule for each
// position (their number is the most it takes). A rule may rewrite its argument: a keyword in another case or with
// the engine's vendor prefix becomes the keyword of its list. Functions without an entry are not checked. The CSS
// evaluator asks it for every call it evaluates and reports what it refuses.
#pragma once

#include "common/ZuName.h"
#include "common/ZuValue.h"

#include <map>
#include <memory>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

class CSSFuncParamChecker
{
public:
    // The rule for one argument position.
    class ParamDef
    {
    public:
        virtual ~ParamDef() = default;
        // Whether the argument fits; may rewrite it.
        virtual bool check(ZuValue& argument) const;
    };

    struct FuncDef
    {
        ZuName function;
        int requiredCount = 0;
        std::vector<std::unique_ptr<ParamDef>> params;
    };

    // What a check found.
    enum class Outcome
    {
        passed,
        tooFew,      // fewer arguments than the function needs
        tooMany,     // more arguments than it has rules for
        invalidType, // the argument at `failedIndex` does not fit its rule
    };

    CSSFuncParamChecker();

    // Checks a call's arguments in order; arguments before a failing one keep their rewriting. A function without
    // an entry passes. `failedIndex` gets the position of the argument that failed.
    Outcome check(ZuName function, int count, ZuValue* args, int* failedIndex) const;
    const FuncDef* find(ZuName function) const;

    static const CSSFuncParamChecker s_funcParamChcker;

private:
    std::map<ZuName, FuncDef> m_functions;
};

} // namespace GyrEngine

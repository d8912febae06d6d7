// The substitution engine: replace-all steps and chains of them.
//
//   constexpr SubstitutionStep kCurly[] = {{"\\", "}"}, {"/", "{"}};
//   RunSubstitutionSteps("/__\\", kCurly);  // "{__}"
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filters/substitution_step.h"

namespace qv {

// Applies the steps in order, each to the result of the one before; returns
// the last result.
std::string RunSubstitutionSteps(std::string_view text, std::span<const SubstitutionStep> steps);

// The same for steps that run many times: how they group into passes, and
// the byte maps of the groups, worked out once (for a small art that work
// costs more than the filter itself).
class SubstitutionPlan {
public:
    explicit SubstitutionPlan(std::span<const SubstitutionStep> steps);
    ~SubstitutionPlan();
    SubstitutionPlan(const SubstitutionPlan&) = delete;
    SubstitutionPlan& operator=(const SubstitutionPlan&) = delete;

    // RunSubstitutionSteps(text, steps).
    std::string Run(std::string_view text) const;

private:
    struct Planned;
    std::vector<Planned> passes_;
};

}  // namespace qv

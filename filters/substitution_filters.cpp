/*
 * Runs a substitution filter's fixed chain of steps over the art.
 */
#include "filters/substitution_filters.h"

namespace qv {

std::string ApplySubstitutionFilter(const SubstitutionFilter& filter, std::string_view art) {
    return RunSubstitutionSteps(art, filter.steps);
}

}  // namespace qv

#include "bigtext_tool/platform.h"

namespace qv::bigtext_tool {

Arguments ReadArguments(int argc, char** argv) {
    Arguments arguments;
    arguments.names.assign(argv + 1, argv + argc);
    arguments.text = arguments.names;
    return arguments;
}

std::filesystem::path PathOf(const std::string& name) {
    return std::filesystem::path(name);
}

}  // namespace qv::bigtext_tool

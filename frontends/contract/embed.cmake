# SPDX-License-Identifier: MIT
# Writes the behaviour table into a C++ source as an array of its bytes, so that the programs
# that run it carry it with them. cmake -DINPUT=behaviour.json -DOUTPUT=file.cpp -P embed.cmake
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line.
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}.new "// Made from behaviour.json by embed.cmake.
#include \"frontends/contract/behaviour.h\"

namespace contract {

namespace {

const unsigned char kTable[] = {
    ${bytes}
};

} // namespace

std::string_view builtInTable()
{
    return { reinterpret_cast<const char *>(kTable), sizeof kTable };
}

} // namespace contract
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

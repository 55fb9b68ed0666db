# Writes a C++ source that defines one function per input file returning the file's bytes.
# Usage: cmake -DOUTPUT=out.cpp -DHEADER=include/path.h -DNAMESPACE=ns -DFILES="Name1=path1|Name2=path2" -P EmbedFiles.cmake
set(body "// Generated at build time; do not edit.\n#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
string(REPLACE "|" ";" entries "${FILES}")
foreach(entry ${entries})
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(('[^']*',){32})" "\\1\n" bytes "${bytes}")
  string(APPEND body "\nnamespace {\nconst char k${name}[] = {\n${bytes}};\n}\n\n"
         "std::string_view ${name}()\n{\n    return std::string_view(k${name}, ${size});\n}\n")
endforeach()
string(APPEND body "\n} // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}" "${body}")

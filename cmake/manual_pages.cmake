# Renders the manual pages to text with groff and writes them as a C++ source that defines
# ManualPage (help/manual_pages.h), for the programs' --help where no man command exists.
#   cmake -DGROFF=... -DPRELUDE=help/manual_text.roff -DOUTPUT=manual_pages.cc
#         -DPAGES=name=page.1;... -P cmake/manual_pages.cmake
set(source "// Made at build time from the manual pages by groff; not to be edited.\n")
string(APPEND source "#include \"help/manual_pages.h\"\n\n")
string(APPEND source "std::string_view ManualPage(std::string_view program) {\n")
foreach(pair ${PAGES})
  string(REGEX REPLACE "=.*" "" name "${pair}")
  string(REGEX REPLACE "^[^=]*=" "" page "${pair}")
  # 79 columns, no hyphenation, no escape sequences or overstriking for bold and underline.
  execute_process(COMMAND ${GROFF} -man -Tutf8 -P-c -P-b -P-u -rLL=79n -rHY=0 ${PRELUDE} ${page}
                  OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "groff on ${page}: ${status} ${errors}")
  endif()
  # The header line with one empty line below it, and no footer: the page runs on in a console.
  string(REGEX REPLACE "^([^\n]*\n)\n\n+" "\\1\n" text "${text}")
  string(REGEX REPLACE "\n\n+[^\n]*\n$" "\n" text "${text}")
  string(APPEND source "  if (program == \"${name}\") {\n    return R\"page(${text})page\";\n  }\n")
endforeach()
string(APPEND source "  return {};\n}\n")
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

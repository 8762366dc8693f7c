# Run as a script (cmake -P) at build time: writes OUTPUT, a header holding
# the page's template and stylesheet, each as a raw string, the script as
# its parts, a raw string each, and the Content-Security-Policy hashes of
# the stylesheet and the script, which go into the page inline, exactly as
# they are hashed. The script is its modules joined in the order given,
# each on lines of its own; it is kept in parts, a module longer than
# 60,000 bytes cut into several, because a compiler need not take a
# literal of more than 65,536 characters; and as plain literals, whose
# lengths are taken as the page is written, since a compiler's constant
# evaluation of hundreds of thousands of characters' lengths may run out of
# its steps (clang's does, on the dialogue's WebAssembly). NAMESPACE names the header's
# namespace, page_assets unless given.
#   cmake -DTEMPLATE=<page.html> -DSTYLE=<page.css> "-DSCRIPTS=<a.js;b.js;...>"
#         -DOUTPUT=<header> [-DNAMESPACE=<name>] -P EmbedPage.cmake

cmake_minimum_required(VERSION 3.20)

# "sha256-" and the base64 of the SHA-256 digest of text, as CSP writes it.
function(csp_hash text result)
  string(SHA256 hex "${text}")
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(encoded "")
  # 32 bytes: ten groups of three, then two bytes and one "=".
  foreach(at RANGE 0 59 6)
    string(SUBSTRING "${hex}" ${at} 6 group)
    math(EXPR value "0x${group}")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 letter)
      string(APPEND encoded "${letter}")
    endforeach()
  endforeach()
  string(SUBSTRING "${hex}" 60 4 group)
  math(EXPR value "0x${group} << 2")
  foreach(shift 12 6 0)
    math(EXPR index "(${value} >> ${shift}) & 63")
    string(SUBSTRING "${alphabet}" ${index} 1 letter)
    string(APPEND encoded "${letter}")
  endforeach()
  set(${result} "sha256-${encoded}=" PARENT_SCOPE)
endfunction()

if(NOT NAMESPACE)
  set(NAMESPACE page_assets)
endif()
set(header "// Made by cmake/EmbedPage.cmake from the page's assets: do not edit.\n#pragma once\n\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n")
file(READ "${TEMPLATE}" Template)
file(READ "${STYLE}" Style)
function(check_delimiter name text)
  if(text MATCHES "\\)page\"")
    message(FATAL_ERROR "the page's ${name} holds the raw string's delimiter )page\"")
  endif()
endfunction()
foreach(name Template Style)
  check_delimiter(${name} "${${name}}")
  string(APPEND header "inline constexpr std::string_view k${name} = R\"page(${${name}})page\";\n")
endforeach()
csp_hash("${Style}" hash)
string(APPEND header "inline constexpr std::string_view kStyleHash = \"${hash}\";\n")
set(Script "\"use strict\";\n")
string(APPEND header "inline constexpr const char* kScriptParts[] = {\n    R\"page(${Script})page\",\n")
foreach(module ${SCRIPTS})
  file(READ "${module}" text)
  file(READ "${module}" bytes HEX)
  check_delimiter(${module} "${text}")
  string(APPEND Script "${text}")
  string(LENGTH "${text}" length)
  # Each cut, at most 60,000 bytes on, falls between two characters, never
  # inside one's UTF-8 bytes (80 to bf follow a character's first byte), so
  # that each part is text a compiler reads as such.
  set(at 0)
  while(at LESS length)
    math(EXPR cut "${at} + 60000")
    if(cut GREATER_EQUAL length)
      set(cut ${length})
    else()
      math(EXPR digit "${cut} * 2")
      string(SUBSTRING "${bytes}" ${digit} 1 high)
      while(high MATCHES "^[89ab]$")
        math(EXPR cut "${cut} - 1")
        math(EXPR digit "${cut} * 2")
        string(SUBSTRING "${bytes}" ${digit} 1 high)
      endwhile()
    endif()
    math(EXPR size "${cut} - ${at}")
    string(SUBSTRING "${text}" ${at} ${size} part)
    string(APPEND header "    R\"page(${part})page\",\n")
    set(at ${cut})
  endwhile()
endforeach()
string(APPEND header "};\n")
csp_hash("${Script}" hash)
string(APPEND header "inline constexpr std::string_view kScriptHash = \"${hash}\";\n")
string(APPEND header "}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.new" "${header}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

# Writes a table of a Unicode case mapping as C++ initialisers, from the Unicode character
# database. MAPPING=lower: the full lower-case mapping, from UnicodeData.txt (the one-to-one
# mappings, gathered into runs) and the unconditional entries of SpecialCasing.txt (the mappings
# to more than one code point). MAPPING=upper: the simple upper-case mapping of UnicodeData.txt
# alone (runs only).
# Run as a script:
#   cmake -DMAPPING=lower|upper -DUNICODE_DATA=... [-DSPECIAL_CASING=...] -DOUTPUT=... -P case_table.cmake
file(READ "${UNICODE_DATA}" data)
# Fields become `|`-separated so that lines can be CMake list items.
string(REPLACE ";" "|" data "${data}")
set(field "[^|\n]*\\|")
# Field 12 holds the simple upper-case mapping, field 13 the lower-case one.
if(MAPPING STREQUAL "upper")
    set(before "${field}${field}${field}${field}${field}${field}${field}${field}${field}${field}${field}")
    set(after "${field}")
    set(macro "SORVEL_UPPER_CASE")
else()
    set(before "${field}${field}${field}${field}${field}${field}${field}${field}${field}${field}${field}${field}")
    set(after "")
    set(macro "SORVEL_LOWER_CASE")
endif()
string(REGEX MATCHALL "\n[0-9A-F]+\\|${before}[0-9A-F]+\\|${after}" lines "${data}")

# A run maps first, first + stride, ... last to code + delta.
set(runs "")
set(run_first -1)
macro(flush_run)
    if(run_first GREATER_EQUAL 0)
        if(run_stride EQUAL 0)
            set(run_stride 1)
        endif()
        math(EXPR first_hex "${run_first}" OUTPUT_FORMAT HEXADECIMAL)
        math(EXPR last_hex "${run_last}" OUTPUT_FORMAT HEXADECIMAL)
        string(APPEND runs "    {${first_hex}, ${last_hex}, ${run_stride}, ${run_delta}},\n")
    endif()
endmacro()
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n([0-9A-F]+)\\|${before}([0-9A-F]+)\\|.*$" "\\1;\\2" pair "${line}")
    list(GET pair 0 code_hex)
    list(GET pair 1 mapped_hex)
    math(EXPR code "0x${code_hex}")
    math(EXPR delta "0x${mapped_hex} - ${code}")
    if(run_first GREATER_EQUAL 0 AND delta EQUAL run_delta)
        math(EXPR gap "${code} - ${run_last}")
        if((run_stride EQUAL 0 AND (gap EQUAL 1 OR gap EQUAL 2)) OR gap EQUAL run_stride)
            set(run_stride ${gap})
            set(run_last ${code})
            continue()
        endif()
    endif()
    flush_run()
    set(run_first ${code})
    set(run_last ${code})
    set(run_stride 0)
    set(run_delta ${delta})
endforeach()
flush_run()

file(WRITE "${OUTPUT}.tmp"
    "// Generated from the Unicode character database at build time; do not edit.\n"
    "#define ${macro}_RUNS \\\n"
    "${runs}")

if(MAPPING STREQUAL "lower")
    # SpecialCasing.txt: the unconditional part ends where the conditional mappings begin; an
    # entry there has exactly code; lower; title; upper before its comment.
    file(READ "${SPECIAL_CASING}" special)
    string(FIND "${special}" "# Conditional Mappings" conditional)
    string(SUBSTRING "${special}" 0 ${conditional} special)
    string(REPLACE ";" "|" special "${special}")
    string(REGEX MATCHALL "\n[0-9A-F]+\\| [0-9A-F ]+\\|[^|\n]*\\|[^|\n]*\\| #" entries "${special}")
    set(multiples "")
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^\n([0-9A-F]+)\\| ([0-9A-F ]+)\\|.*" "\\1;\\2" pair "${entry}")
        list(GET pair 0 code_hex)
        list(GET pair 1 lower)
        if(NOT lower MATCHES " ")
            continue()  # one code point: UnicodeData.txt holds it already
        endif()
        string(REPLACE " " ", 0x" lower "${lower}")
        string(APPEND multiples "    {0x${code_hex}, {0x${lower}}},\n")
    endforeach()
    file(APPEND "${OUTPUT}.tmp" "\n#define ${macro}_MULTIPLES \\\n${multiples}\n")
endif()
# Line continuations: every line of a definition but its last ends in a backslash.
file(READ "${OUTPUT}.tmp" text)
string(REPLACE "},\n    {" "}, \\\n    {" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
file(REMOVE "${OUTPUT}.tmp")

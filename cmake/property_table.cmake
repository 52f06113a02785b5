# Writes the code point ranges of binary Unicode properties as C++ initialisers, from
# DerivedCoreProperties.txt of the Unicode character database. Each property NAME becomes the
# macro SORVEL_<NAME in capitals>_RANGES, a list of {first, last} pairs in ascending order.
# Run as a script:
#   cmake -DPROPERTIES=Name[,Name...] -DDERIVED_CORE_PROPERTIES=... -DOUTPUT=... -P property_table.cmake
file(READ "${DERIVED_CORE_PROPERTIES}" data)
string(REPLACE ";" "|" data "${data}")
string(REPLACE "," ";" properties "${PROPERTIES}")
set(text "// Generated from the Unicode character database at build time; do not edit.\n")
foreach(property IN LISTS properties)
    # A line is "first[..last] ; Name # comment"; the name is followed by " #", so that one
    # property's name does not match another's that begins with it.
    string(REGEX MATCHALL "\n[0-9A-F]+(\\.\\.[0-9A-F]+)? *\\| ${property} #" lines "${data}")
    if(NOT lines)
        message(FATAL_ERROR "No code points of ${property} in ${DERIVED_CORE_PROPERTIES}")
    endif()
    set(ranges "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^\n([0-9A-F]+).*$" "\\1" first "${line}")
        set(last "${first}")
        if(line MATCHES "^\n[0-9A-F]+\\.\\.([0-9A-F]+)")
            set(last "${CMAKE_MATCH_1}")
        endif()
        list(APPEND ranges "    {0x${first}, 0x${last}},")
    endforeach()
    string(TOUPPER "${property}" name)
    # Line continuations: every line of a definition but its last ends in a backslash.
    list(JOIN ranges " \\\n" body)
    string(APPEND text "\n#define SORVEL_${name}_RANGES \\\n${body}\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")

# Generates the built-in names from names.txt: common/ZuNames.h (the `name::` constants) and ZuNamesData.cpp (their
# texts). Runs at configure time; editing names.txt re-runs it, and unchanged output is not rewritten.
#
# names.txt: one spelling a line, sorted by byte value (LC_ALL=C sort), no duplicates, no blank lines. A line may add
# a C++ identifier after a blank when the derived one is unfit; otherwise every character outside [A-Za-z0-9_]
# becomes '_', a leading digit gets a '_' before it, and a C++ keyword gets one after it (`auto_`); one that C++
# reserves (`#RGB` would give `_RGB`) is refused and must be given. The ids follow the line numbers, starting at 1;
# id 0 is the empty name.

function(gyr_generate_names input header source)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input} ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
    file(STRINGS ${input} lines ENCODING UTF-8)
    set(keywords alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
        char32_t class compl concept const consteval constexpr constinit const_cast continue co_await co_return
        co_yield decltype default delete do double dynamic_cast else enum explicit export extern false float for
        friend goto if inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private
        protected public register reinterpret_cast requires return short signed sizeof static static_assert
        static_cast struct switch template this thread_local throw true try typedef typeid typename union unsigned
        using virtual void volatile wchar_t while xor xor_eq NULL)
    set(id 0)
    set(previous "")
    set(constants "")
    set(texts "")
    foreach(line IN LISTS lines)
        math(EXPR id "${id} + 1")
        if(line STREQUAL "")
            message(FATAL_ERROR "${input}:${id}: blank line")
        endif()
        if(line MATCHES "^([^ ]+) ([A-Za-z_][A-Za-z0-9_]*)$")
            set(spelling "${CMAKE_MATCH_1}")
            set(ident "${CMAKE_MATCH_2}")
        elseif(line MATCHES " ")
            message(FATAL_ERROR "${input}:${id}: '${line}': a spelling has no blank; the second field must be a C++ identifier")
        else()
            set(spelling "${line}")
            string(REGEX REPLACE "[^A-Za-z0-9_]" "_" ident "${spelling}")
            if(ident MATCHES "^[0-9]")
                set(ident "_${ident}")
            endif()
            list(FIND keywords "${ident}" isKeyword)
            if(NOT isKeyword EQUAL -1)
                set(ident "${ident}_")
            endif()
        endif()
        if(ident MATCHES "^_[A-Z]" OR ident MATCHES "__")
            message(FATAL_ERROR "${input}:${id}: '${spelling}' gives ${ident}, which C++ reserves (a '_' before a capital, or two in a row): add one after a blank")
        endif()
        if(NOT previous STREQUAL "" AND NOT previous STRLESS spelling)
            message(FATAL_ERROR "${input}:${id}: '${spelling}' is out of order or repeated after '${previous}' (sort with LC_ALL=C)")
        endif()
        if(DEFINED _gyr_name_${ident})
            message(FATAL_ERROR "${input}:${id}: '${spelling}' and '${_gyr_name_${ident}}' both give the identifier ${ident}: add one after a blank")
        endif()
        set(_gyr_name_${ident} "${spelling}")
        set(previous "${spelling}")
        string(REPLACE "\\" "\\\\" escaped "${spelling}")
        string(REPLACE "\"" "\\\"" escaped "${escaped}")
        string(APPEND constants "inline constexpr ZuName ${ident}{${id}}; // ${spelling}\n")
        string(APPEND texts "    u\"${escaped}\",\n")
    endforeach()

    set(headerText "// Generated from names.txt by GenerateNames.cmake: do not edit; add a line to names.txt.
#pragma once

#include \"common/ZuName.h\"

namespace ZuCommonNS {

// The number of built-in names; their ids are 1 to this.
inline constexpr std::uint32_t s_builtinNameCount = ${id};

namespace name {
${constants}} // namespace name

} // namespace ZuCommonNS
")
    set(sourceText "// Generated from names.txt by GenerateNames.cmake: do not edit.
#include <cstdint>

namespace ZuCommonNS::detail {

extern const char16_t* const s_builtinNameTexts[];
extern const std::uint32_t s_builtinNameTextCount;

// Index 0 is the empty name; the rest follow the sorted lines of names.txt.
const char16_t* const s_builtinNameTexts[] = {
    u\"\",
${texts}};
const std::uint32_t s_builtinNameTextCount = ${id};

} // namespace ZuCommonNS::detail
")
    foreach(kind header source)
        set(target ${${kind}})
        set(text ${${kind}Text})
        if(EXISTS ${target})
            file(READ ${target} old)
        else()
            set(old "")
        endif()
        if(NOT old STREQUAL text)
            file(WRITE ${target} "${text}")
        endif()
    endforeach()
endfunction()

# The documents that go with the program: the Debian changelog made from CHANGELOG.md, the
# machine-readable copyright file made from LICENSE, and the manual page. Each fact is written
# down once in the source tree; these functions only reshape it.

# A release's heading in CHANGELOG.md, "## VERSION - YYYY-MM-DD", taken apart.
function(clubdesk_release_heading heading version_var date_var)
  if(NOT heading MATCHES "^## ([^ ]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    message(FATAL_ERROR "CHANGELOG.md: '${heading}' is not '## VERSION - YYYY-MM-DD'")
  endif()
  set(${version_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${date_var} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

# The newest release in CHANGELOG.md: its version into version_var, its date into date_var.
function(clubdesk_newest_release changelog version_var date_var)
  file(STRINGS ${changelog} headings REGEX "^## ")
  if(NOT headings)
    message(FATAL_ERROR "${changelog} names no release (a heading '## VERSION - YYYY-MM-DD')")
  endif()
  list(GET headings 0 newest)
  clubdesk_release_heading("${newest}" version date)
  set(${version_var} ${version} PARENT_SCOPE)
  set(${date_var} ${date} PARENT_SCOPE)
endfunction()

# A YYYY-MM-DD date as Debian changelogs write it (RFC 5322), at midnight UTC; the weekday is
# worked out, as lintian checks it.
function(clubdesk_debian_date iso_date out_var)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ ${iso_date})
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  # Sakamoto's method; 0 is Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out_var} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# CHANGELOG.md's releases as a Debian changelog. The package's version has no Debian revision,
# which makes it a native package, and lintian reads a native package's changelog.gz as a Debian
# changelog. An item "- text" with its indented continuation lines becomes "  * text" and its
# continuation; backquotes are dropped.
function(clubdesk_debian_changelog changelog package maintainer output)
  file(READ ${changelog} markdown)
  # Lines become list items; a semicolon would split one, so it travels as a control character.
  string(ASCII 31 semicolon)
  string(REPLACE ";" "${semicolon}" markdown "${markdown}")
  string(REPLACE "`" "" markdown "${markdown}")
  string(REPLACE "\n" ";" lines "${markdown}")
  set(text "")
  set(trailer "")
  foreach(line IN LISTS lines)
    string(REPLACE "${semicolon}" ";" line "${line}")
    string(LENGTH "${line}" width)
    if(line MATCHES "^## ")
      clubdesk_release_heading("${line}" version date)
      clubdesk_debian_date(${date} debian_date)
      string(APPEND text "${trailer}${package} (${version}) unstable; urgency=medium\n\n")
      set(trailer "\n -- ${maintainer}  ${debian_date}\n\n")
    elseif(trailer STREQUAL "" OR line STREQUAL "")
      continue()  # the introduction, and blank lines
    elseif(width GREATER 76)
      message(FATAL_ERROR "${changelog}: longer than 76 characters: '${line}'")
    elseif(line MATCHES "^- (.*)$")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  (.*)$")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    else()
      message(FATAL_ERROR "${changelog}: not a '- ' item or its continuation: '${line}'")
    endif()
  endforeach()
  string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
  # Rewritten only when it changes, so a new configure run does not make it anew.
  set(previous "")
  if(EXISTS ${output})
    file(READ ${output} previous)
  endif()
  if(NOT previous STREQUAL "${text}${trailer}")
    file(WRITE ${output} "${text}${trailer}")
  endif()
endfunction()

# The Debian copyright file (machine-readable format 1.0) from template, with LICENSE's
# copyright holder and permission notice filled in as @CLUBDESK_COPYRIGHT@ and
# @CLUBDESK_LICENSE_TEXT@.
function(clubdesk_debian_copyright license template output)
  file(READ ${license} text)
  if(NOT text MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "${license}: no 'Copyright (c) ...' line before the licence text")
  endif()
  set(CLUBDESK_COPYRIGHT ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" notice)
  # A licence text in the copyright file is indented by one blank, an empty line written " .".
  string(REPLACE "\n\n" "\n.\n" notice "${notice}")
  string(REPLACE "\n" "\n " notice "${notice}")
  set(CLUBDESK_LICENSE_TEXT " ${notice}")
  configure_file(${template} ${output} @ONLY)
endfunction()

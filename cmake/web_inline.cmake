# Script mode (cmake -P): writes the page OUT from the template IN with its
# style sheet and scripts (found in each named folder of DIRS, first match)
# put inside it. One file then carries everything the first picture needs,
# instead of five fetched one after another; only the game's code (poker.wasm)
# is fetched, and it streams in while the page's scripts run.
file(READ "${IN}" _page)
string(REPLACE "|" ";" _dirs "${DIRS}")

function(_find name out)
  foreach(d ${_dirs})
    if(EXISTS "${d}/${name}")
      set(${out} "${d}/${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "web_inline: ${name} is in none of ${DIRS}")
endfunction()

# Each <link rel="stylesheet" href="X"> and <script src="X"...></script>.
string(REGEX MATCHALL "<link rel=\"stylesheet\" href=\"[^\"]+\">|<script src=\"[^\"]+\"[^>]*></script>"
       _tags "${_page}")
foreach(tag ${_tags})
  string(REGEX REPLACE ".*(href|src)=\"([^\"]+)\".*" "\\2" _name "${tag}")
  _find("${_name}" _path)
  file(READ "${_path}" _text)
  if(tag MATCHES "^<link")
    set(_close "</style")
    set(_open "<style>")
    set(_end "</style>")
  else()
    set(_close "</script")
    set(_open "<script>")
    set(_end "</script>")
  endif()
  # Inside the element its own end tag would end it early.
  string(TOLOWER "${_text}" _lower)
  string(FIND "${_lower}" "${_close}" _at)
  if(NOT _at EQUAL -1)
    message(FATAL_ERROR "web_inline: ${_name} holds ${_close}, which cannot go inside the page")
  endif()
  string(REPLACE "${tag}" "${_open}\n${_text}${_end}" _page "${_page}")
endforeach()
# Those files are inside now; a preload of one would fetch it for nothing.
string(REGEX REPLACE "<link rel=\"preload\" href=\"[^\"]+\" as=\"script\">\n?" "" _page "${_page}")
file(WRITE "${OUT}" "${_page}")

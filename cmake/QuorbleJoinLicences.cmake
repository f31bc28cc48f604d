# cmake -DOUT=file -DHEAD=file "-DLICENCES=NAME=file;NAME=file" -P QuorbleJoinLicences.cmake
# Writes HEAD, then a stand-alone "License: NAME" paragraph of the copyright format for each
# licence, its text indented by one blank with empty lines as " .".
file(READ ${HEAD} _out)
foreach(entry ${LICENCES})
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${entry}")
  set(_name ${CMAKE_MATCH_1})
  file(READ ${CMAKE_MATCH_2} _text)
  string(REGEX REPLACE "\n+$" "" _text "${_text}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" _text "${_text}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" _text "${_text}")
  string(REGEX REPLACE "\n" "\n " _text "${_text}")
  string(APPEND _out "\nLicense: ${_name}\n ${_text}\n")
endforeach()
file(WRITE ${OUT} "${_out}")

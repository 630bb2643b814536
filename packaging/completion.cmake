# Writes the bash completion from its template, at build time: the options as the program's --help lists them
# and the values of the clock and refresh lists as the option tables hold them.
#   cmake -DPROGRAM=kelmora -DTABLES=core/optiontables.h -DTEMPLATE=... -DOUTPUT=... -P completion.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
# "  -o, --output <PATH>  Save ...": the option's long name, and whether it takes a value.
string(REGEX MATCHALL "\n  (-[^ ,]+, )?--[a-z0-9-]+( <[A-Z]+>)?" lines "${help}")
set(options)
set(typed)
foreach(line IN LISTS lines)
  string(REGEX REPLACE ".*(--[a-z0-9-]+).*" "\\1" option "${line}")
  list(APPEND options ${option})
  # A value of the user's own, such as a gamma: nothing to offer.
  if(line MATCHES "<" AND NOT option MATCHES "^--(output|clock|refresh)$")
    list(APPEND typed ${option})
  endif()
endforeach()
list(JOIN options " " options)
list(JOIN typed " | " typed)

# Each row of a table is {"list text", "value"}; the value, without the blank that pads it, is what users type.
file(READ ${TABLES} tables)
foreach(table clock refresh)
  string(REGEX MATCH "${table}tab{{[^;]*;" rows "${tables}")
  string(REGEX MATCHALL "\"[^\"]*\"}" values "${rows}")
  list(TRANSFORM values REPLACE "^\" *([^\" ]*) *\"}$" "\\1")
  if(NOT values)
    message(FATAL_ERROR "${TABLES} holds no ${table}tab rows")
  endif()
  list(JOIN values " " ${table}values)
endforeach()
set(clocks ${clockvalues})
set(refreshes ${refreshvalues})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)

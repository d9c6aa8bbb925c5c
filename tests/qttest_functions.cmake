# Run once a Qt Test program is built: writes the names of its test functions, one a line, to
# FUNCTIONS_FILE, for the tests that CTest registers from it.
#   cmake -D PROGRAM=... -D FUNCTIONS_FILE=... -P qttest_functions.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
set(ENV{QT_LOGGING_RULES} "qt.qpa.*=false")
execute_process(COMMAND "${PROGRAM}" -functions
                OUTPUT_VARIABLE listed
                ERROR_VARIABLE errors
                RESULT_VARIABLE status
                TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions failed (${status}):\n${listed}${errors}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" calls "${listed}")
if(NOT calls)
  message(FATAL_ERROR "${PROGRAM} -functions listed no test functions:\n${listed}${errors}")
endif()
string(REPLACE "()" "" functions "${calls}")
list(JOIN functions "\n" lines)
file(WRITE "${FUNCTIONS_FILE}" "${lines}\n")

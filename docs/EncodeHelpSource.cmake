# Copies one help source, written in UTF-8, into the code page of the help file's readers:
#   cmake -DINPUT=<source> -DOUTPUT=<staged copy> -DICONV=<iconv> -P EncodeHelpSource.cmake
# Pages declare charset=utf-8; the copy declares the code page it is written in.
file(READ "${INPUT}" text)
string(REPLACE "charset=utf-8" "charset=gb2312" text "${text}")
get_filename_component(name "${OUTPUT}" NAME)
set(utf8 "${OUTPUT}.utf8")
file(WRITE "${utf8}" "${text}")
execute_process(
    COMMAND "${ICONV}" -f UTF-8 -t GB2312 -o "${OUTPUT}" "${utf8}"
    RESULT_VARIABLE result
    ERROR_VARIABLE error)
file(REMOVE "${utf8}")
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "${INPUT}: holds a character that GB2312 cannot write: ${error}")
endif()

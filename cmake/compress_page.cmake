# SPDX-License-Identifier: MIT
# cmake -DGZIP=... -DPAGE=in -DOUTPUT=out.gz -P compress_page.cmake
# gzip -9n: no name or time stamp inside, so the package is reproducible.
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${GZIP} -9n -c ${PAGE} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip failed on ${PAGE}: ${status}")
endif()

# Makes the distribution folder and its .tar.gz: cmake -DOUT=… -DVERSION=… -DSRC=… -DKEL=…
# -DSETUP=… -DHELP=… -DKEYMAP=… -DICON=… [-DSTRIP=…] -P make_dist.cmake
set(name kel-${VERSION})
set(dir ${OUT}/${name})
file(REMOVE_RECURSE ${dir})
file(REMOVE ${OUT}/${name}.tar.gz)
file(MAKE_DIRECTORY ${dir}/share/icons)
# file(COPY) keeps the files' permissions: the programs stay executable.
file(COPY ${SETUP} ${KEL} ${HELP} ${KEYMAP} DESTINATION ${dir})
file(COPY ${ICON} DESTINATION ${dir}/share/icons)
configure_file(${SRC}/README ${dir}/README @ONLY)
if(STRIP)
  execute_process(COMMAND ${STRIP} ${dir}/kel ${dir}/setup RESULT_VARIABLE r)
  if(r)
    message(FATAL_ERROR "strip failed")
  endif()
endif()
# The room the files take, in KB, each rounded up to whole KB and 64 KB beside.
set(kb 64)
foreach(f kel kel.hlp DEFAULT.KEY README share/icons/kel.svg)
  file(SIZE ${dir}/${f} size)
  math(EXPR kb "${kb} + (${size} + 1023) / 1024")
endforeach()
# The description holds at most 65535 KB (a build with the sanitizers is larger): the copy's own
# checks still catch a disk that fills.
if(kb GREATER 65535)
  message(WARNING "the distribution takes ${kb} KB; its description says 65535, the most it can say")
  set(kb 65535)
endif()
set(SPACENEEDED ${kb})
# The description's lines end in CR LF, as its format has them.
configure_file(${SRC}/SETUP.INF.in ${dir}/SETUP.INF @ONLY NEWLINE_STYLE CRLF)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${name}.tar.gz ${name} WORKING_DIRECTORY ${OUT}
                RESULT_VARIABLE r)
if(r)
  message(FATAL_ERROR "cannot make ${name}.tar.gz")
endif()
message(STATUS "distribution: ${dir} and ${dir}.tar.gz")

# Proves the layer check on a fixture tree: it fails and names exactly the planted wrong includes.
#   cmake -DCHECK=<CheckLayers.cmake> -DTREE=<fixture tree> -P CheckLayersSelfTest.cmake
cmake_minimum_required(VERSION 3.18)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${TREE} -P ${CHECK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree with wrong includes")
endif()
set(expected
  "platform/Planted.h: #include \"shared/foundation/Log.h\""
  "shared/values/Planted.h: #include \"gui/Area.h\""
  "engine/Planted.h: #include \"../app/Proxy.h\""
  "gui/Planted.h: #include \"engine/Engine.h\"")
foreach(e IN LISTS expected)
  string(FIND "${out}" "${e}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the layer check did not name: ${e}")
  endif()
endforeach()
if(NOT out MATCHES "4 include\\(s\\) across the layers")
  message(FATAL_ERROR "the layer check named more than the planted includes")
endif()

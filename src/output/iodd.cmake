if(NOT KELVAN_CORE_ONLY)
  target_sources(kelvan_ui PRIVATE IoddRun.cpp)
endif()

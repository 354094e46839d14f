if(NOT KELVAN_CORE_ONLY)
  target_sources(kelvan_ui PRIVATE UBoot.h UBoot.cpp UpdateDevice.h UpdateDevice.cpp)
endif()

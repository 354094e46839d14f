# Bank compiler and job file (core), the echo client they need for the
# update window (platform service, built with the core).
target_sources(kelvan_core PRIVATE
  USaveBincc.h USaveBincc.cpp
  UpdateJob.h UpdateJob.cpp
  ../platform/net/EchoClient.h ../platform/net/EchoClient.cpp
)

# The update window and the main window's "Update Device UDP" step.
if(NOT KELVAN_CORE_ONLY)
  target_sources(kelvan_ui PRIVATE UBoot.h UBoot.cpp UpdateDevice.h UpdateDevice.cpp)
endif()

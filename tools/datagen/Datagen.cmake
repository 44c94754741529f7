# The game's data set: birds_datagen writes data/, play.url and save/ beside
# the birds program at build time; birds_datacheck loads it as the game does.
file(GLOB DATAGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/*.cpp)
add_executable(birds_datagen ${DATAGEN_SOURCES})
target_link_libraries(birds_datagen PRIVATE game)

file(GLOB DATACHECK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/check/*.cpp)
add_executable(birds_datacheck ${DATACHECK_SOURCES})
target_link_libraries(birds_datacheck PRIVATE game)

# Runs again only when the generator was rebuilt (or the stamp, written last, is gone).
set(DATAGEN_STAMP ${CMAKE_BINARY_DIR}/data/.generated)
add_custom_command(OUTPUT ${DATAGEN_STAMP}
    COMMAND birds_datagen ${CMAKE_BINARY_DIR}
    DEPENDS birds_datagen
    COMMENT "Generating the data set in ${CMAKE_BINARY_DIR}/data")
add_custom_target(birds_data ALL DEPENDS ${DATAGEN_STAMP})
add_dependencies(birds birds_data)

if(VELA_TESTS)
    add_test(NAME datagen_same_bytes_every_run
        COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:birds_datagen>
                -DWORK=${CMAKE_BINARY_DIR}/datagen_twice
                -P ${CMAKE_SOURCE_DIR}/tools/datagen/GenerateTwice.cmake)
    add_test(NAME datagen_check COMMAND birds_datacheck ${CMAKE_BINARY_DIR})
    set_tests_properties(datagen_same_bytes_every_run datagen_check PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;VELA_HEADLESS=1")
endif()

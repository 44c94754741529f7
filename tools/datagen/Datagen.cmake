# The game's data set: birds_datagen writes data/, play.url and save/ beside
# the birds program at build time; birds_datacheck loads it as the game does.
# The tables both share: the image lists, the texts and where the texts go.
file(GLOB DATAGEN_TABLE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tools/datagen/ImageLists*.cpp
    ${CMAKE_SOURCE_DIR}/tools/datagen/TextTable*.cpp
    ${CMAKE_SOURCE_DIR}/tools/datagen/TextFits*.cpp)
add_library(datagen_tables STATIC ${DATAGEN_TABLE_SOURCES})
target_include_directories(datagen_tables PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(datagen_tables PUBLIC game)

file(GLOB DATAGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/*.cpp)
list(REMOVE_ITEM DATAGEN_SOURCES ${DATAGEN_TABLE_SOURCES})
add_executable(birds_datagen ${DATAGEN_SOURCES})
target_link_libraries(birds_datagen PRIVATE datagen_tables)

file(GLOB DATACHECK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/check/*.cpp)
add_executable(birds_datacheck ${DATACHECK_SOURCES})
target_link_libraries(birds_datacheck PRIVATE datagen_tables)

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
    add_test(NAME datagen_check_names_damage
        COMMAND ${CMAKE_COMMAND} -DCHECKER=$<TARGET_FILE:birds_datacheck>
                -DSOURCE=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/datagen_damaged
                -P ${CMAKE_SOURCE_DIR}/tools/datagen/DamagedData.cmake)
    set_tests_properties(datagen_same_bytes_every_run datagen_check datagen_check_names_damage
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;VELA_HEADLESS=1")
endif()

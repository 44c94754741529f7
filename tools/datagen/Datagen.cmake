# The game's data set: birds_datagen writes data/, play.url and save/ beside
# the birds program at build time; birds_datacheck loads it as the game does.
# Sound synthesis, shared by the effects and the music; it needs nothing of
# the game.
file(GLOB DATAGEN_SYNTH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/synth/*.cpp)
add_library(datagen_synth STATIC ${DATAGEN_SYNTH_SOURCES})
target_include_directories(datagen_synth PUBLIC ${CMAKE_SOURCE_DIR})

# The tables both share: the image lists, the texts and where the texts go.
file(GLOB DATAGEN_TABLE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tools/datagen/ImageLists*.cpp
    ${CMAKE_SOURCE_DIR}/tools/datagen/TextTable*.cpp
    ${CMAKE_SOURCE_DIR}/tools/datagen/TextFits*.cpp)
add_library(datagen_tables STATIC ${DATAGEN_TABLE_SOURCES})
target_include_directories(datagen_tables PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(datagen_tables PUBLIC game)

# The drawing and font rendering of the data set; FreeType renders the fonts'
# glyphs here at generation time, as in the platform layer.
file(GLOB DATAGEN_ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/art/*.cpp)
add_library(datagen_art STATIC ${DATAGEN_ART_SOURCES})
target_link_libraries(datagen_art PUBLIC datagen_tables datagen_synth PRIVATE PkgConfig::FREETYPE)

file(GLOB DATAGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/*.cpp)
list(REMOVE_ITEM DATAGEN_SOURCES ${DATAGEN_TABLE_SOURCES})
add_executable(birds_datagen ${DATAGEN_SOURCES})
target_link_libraries(birds_datagen PRIVATE datagen_art datagen_tables)

# The music tracks, encoded with the reference Ogg Vorbis encoder; linked
# apart from the game, whose decoder shares its function names.
file(GLOB MUSICGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/music/*.cpp)
add_executable(birds_musicgen ${MUSICGEN_SOURCES})
target_link_libraries(birds_musicgen PRIVATE datagen_synth PkgConfig::VORBISENC Threads::Threads m)

file(GLOB DATACHECK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/check/*.cpp)
add_executable(birds_datacheck ${DATACHECK_SOURCES})
target_link_libraries(birds_datacheck PRIVATE datagen_tables)

# Runs again only when the generator was rebuilt (or the stamp, written last, is gone).
set(DATAGEN_STAMP ${CMAKE_BINARY_DIR}/data/.generated)
add_custom_command(OUTPUT ${DATAGEN_STAMP}
    COMMAND birds_datagen ${CMAKE_BINARY_DIR}
    DEPENDS birds_datagen
    COMMENT "Generating the data set in ${CMAKE_BINARY_DIR}/data")
set(MUSICGEN_STAMP ${CMAKE_BINARY_DIR}/data/.music)
add_custom_command(OUTPUT ${MUSICGEN_STAMP}
    COMMAND birds_musicgen ${CMAKE_BINARY_DIR}
    DEPENDS birds_musicgen
    COMMENT "Generating the music tracks in ${CMAKE_BINARY_DIR}/data/sound")
add_custom_target(birds_data ALL DEPENDS ${DATAGEN_STAMP} ${MUSICGEN_STAMP})
add_dependencies(birds birds_data)

# The generators draw and synthesise millions of pixels and samples at
# every build: their own code is optimised in every build type (the
# sanitizers, when on, still check it), so that test builds make their data
# in seconds too.
foreach(generator_target datagen_synth datagen_art birds_datagen birds_musicgen)
    target_compile_options(${generator_target} PRIVATE -O2)
endforeach()

if(VELA_TESTS AND NOT VELA_TSAN)
    # Each generator runs once more and must write what the build wrote.
    add_test(NAME datagen_same_bytes_every_run
        COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:birds_datagen>
                -DWORK=${CMAKE_BINARY_DIR}/datagen_again -DREFERENCE=${CMAKE_BINARY_DIR}
                -P ${CMAKE_SOURCE_DIR}/tools/datagen/GenerateTwice.cmake)
    add_test(NAME musicgen_same_bytes_every_run
        COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:birds_musicgen>
                -DWORK=${CMAKE_BINARY_DIR}/musicgen_again -DREFERENCE=${CMAKE_BINARY_DIR}
                -P ${CMAKE_SOURCE_DIR}/tools/datagen/GenerateTwice.cmake)
    add_test(NAME datagen_check COMMAND birds_datacheck ${CMAKE_BINARY_DIR})
    add_test(NAME datagen_check_names_damage
        COMMAND ${CMAKE_COMMAND} -DCHECKER=$<TARGET_FILE:birds_datacheck>
                -DSOURCE=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/datagen_damaged
                -P ${CMAKE_SOURCE_DIR}/tools/datagen/DamagedData.cmake)
    set_tests_properties(datagen_same_bytes_every_run musicgen_same_bytes_every_run datagen_check
        datagen_check_names_damage
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;VELA_HEADLESS=1")
endif()

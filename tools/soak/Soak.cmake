# The soak: birds_soak lets the game play itself at random in a fresh copy of it, with the
# invariants checked; its player and tally are a library of their own for the tests.
vela_layer(soak tools/soak)
target_link_libraries(soak PUBLIC game)
add_executable(birds_soak ${CMAKE_SOURCE_DIR}/tools/soak/main.cpp)
target_link_libraries(birds_soak PRIVATE soak)
# It plays with the data beside it.
add_dependencies(birds_soak birds_data)

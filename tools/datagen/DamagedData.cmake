# Copies the generated data set, damages four of its files and fails unless
# the checker refuses the copy and names each damaged item.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/save)
file(COPY ${SOURCE}/data ${SOURCE}/play.url DESTINATION ${WORK})

file(REMOVE ${WORK}/data/images/game/interface/btn_small.png)
file(WRITE ${WORK}/data/skill.qxi "BIRD")
file(REMOVE ${WORK}/data/birds.qxt)
file(REMOVE ${WORK}/data/sound/game_sample4.ogg)

execute_process(COMMAND ${CHECKER} ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "the checker passed a damaged data set:\n${output}")
endif()
foreach(expected
        "data/game.qxi btn_small: picture data/images/game/interface/btn_small missing or unreadable"
        "data/skill.qxi beginner: missing (read by CDiffMenu)"
        "data/birds.qxt: missing, unreadable or empty"
        "data/sound/game_sample4.ogg: missing")
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the checker did not report \"${expected}\":\n${output}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

# Run as a test: `cmake -DGAME=<snowroll> -DOTHER=<snowroll of another build>
# -DWORK=<dir> -P CheckDeterminism.cmake`.
# The same seed and the same input give the same trace, byte for byte: twice
# from one build, and once more from another build (release against the
# sanitizer build) when that one has been built.
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/drag.input"
     "0.5 press StartButton\n1.0 down 540 600\n1.2 move 560 900\n3.0 move 380 1000\n5.5 up\n"
     "6.0 call GameController GameController.GameCompleted\n8.5 press NextLevelButton\n9.5 down 540 600\n"
     "10.0 move 700 1100\n11.5 up\n")

function(run_game binary trace)
  execute_process(
    COMMAND "${binary}" sim --scene GamePlay --seed 9 --seconds 12 --input "${WORK}/drag.input" --pref-int LevelNumber=1
            --sample 0.1 --watch Player.transform.position --watch Player/SnowBall.transform.localScale.x
            --watch Wallets.GoldController.levelGold --trace "${trace}"
    RESULT_VARIABLE code ERROR_VARIABLE errors)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${binary} sim failed (${code}): ${errors}")
  endif()
  file(STRINGS "${trace}" lines)
  list(LENGTH lines count)
  if(count LESS 100)
    message(FATAL_ERROR "${trace}: only ${count} lines; the run did not play")
  endif()
endfunction()

function(compare first second what)
  file(SHA256 "${first}" a)
  file(SHA256 "${second}" b)
  if(NOT a STREQUAL b)
    execute_process(COMMAND diff "${first}" "${second}" OUTPUT_VARIABLE difference)
    string(SUBSTRING "${difference}" 0 2000 difference)
    message(FATAL_ERROR "${what}: the traces differ\n${difference}")
  endif()
  message(STATUS "${what}: trace ${a}")
endfunction()

run_game("${GAME}" "${WORK}/first.jsonl")
run_game("${GAME}" "${WORK}/second.jsonl")
compare("${WORK}/first.jsonl" "${WORK}/second.jsonl" "two runs")
if(NOT EXISTS "${OTHER}")
  message(STATUS "no other build to compare with at ${OTHER}")
  return()
endif()
run_game("${OTHER}" "${WORK}/other.jsonl")
compare("${WORK}/first.jsonl" "${WORK}/other.jsonl" "two builds")

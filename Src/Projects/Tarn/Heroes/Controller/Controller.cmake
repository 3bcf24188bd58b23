# The hero controller: its stored records (settings, combo multipliers and
# persistent data), its frame, inputs, locomotion, health, cinematic states
# and partner machine, and its fighting: hit reaction, light attacks, combos
# and dash; falls, slides, slip, swimming and the geyser shadow; its
# teleports, navigation-mesh safety and the partner's place search; its
# interactions: carrying, activating, doors, collecting; the potion, the
# standing stone and the dog orders.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerHealth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerInputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerLocomotion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerCinematic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerPartner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerHitReaction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerAttacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerCombos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerDash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerPartnerStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerFalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerSwim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroNavSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerPartnerTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerTeleports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerInteractCarry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerInteractActivate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerInteractDoors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerInteractCollect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerPotion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerDolmar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerPipkin.cpp
)

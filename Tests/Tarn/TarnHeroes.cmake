# The heroes' hits given and taken and their stored forms.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7Hits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroStoredForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroPartnerFight.cpp
)
# The hero sandbox level and what plays on it.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroSandbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroCinematic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroPartner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroInteract.cpp
)
# The heroes' teleports and navigation-mesh safety.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroTeleports.cpp
)
# The heroes' records carried by the game save.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroSavedRecords.cpp
)

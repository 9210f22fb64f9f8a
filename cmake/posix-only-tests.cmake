# Unit tests that check POSIX file semantics, which a Windows file system does not have: they
# run in the POSIX build only. The cross build's test list leaves them out by name.
set(POSIX_ONLY_TESTS
  # Permission bits (mode 0600, a file made unreadable by chmod).
  PrepareSwap.TheFileIsNewAndOnlyTheOwnersToRead
  ShowHelp.UnreadableFileGivesAnEmptyWindow
  # Symbolic links planted at the swap names (Wine has none; Windows gives them to
  # administrators only). The console's swap files are new files that follow no reparse point.
  PrepareSwap.WhatStandsAtTheNameIsLeftAlone
  ChooseSwapName.TakesTheFirstFreeOrStaleNumber
  RunProgram.ForeignEntriesAtSwapNamesAreSteppedOver
  # Names that differ only in case are different files, and "/" is the root of every path.
  RunProgram.FindsTheProgram
  RunProgramLine.ExecutesWithTheParametersAndWaitsForAKey
  SearchPath.FindsTheFile
  FindHelpFile.CurrentDirectoryThenPath
  SearchPlaces.OnlyThePlacesGiven
  # Expected paths spelled with "/" between directories, where Windows joins with "\", and
  # the system's own /usr/bin and /bin.
  RunProgram.WithoutPathTheSystemsDirectoriesAreSearched
  RunProgram.SwappedWhenTheSwapFileCanBeMade
  RunProgram.PlainRuns
  RunProgram.TheSwapNumberIsChosenEvenWithoutSwapping
  RunProgram.ALostSwapFileEndsTheProgramWithTheFileReleased
  RunProgramLine.ALostStateEndsTheProgramWithoutTakingTheScreen
  FindHelpFile.LongPathIsCutTo80Characters
  # The POSIX places of the swap file ($XDG_RUNTIME_DIR, $TMPDIR, /tmp); Windows has %TEMP%.
  SwapDirectory.RuntimeDirectoryThenTmpdirThenTmp
)

"""Starts Orca as /usr/bin/orca does, except that it neither looks for other Orcas of the same
user (it would refuse to start beside the player's own) nor names its process "orca" (the
player's own Orca would refuse to start beside it). Arguments are Orca's."""
import importlib.machinery
import importlib.util
import sys

loader = importlib.machinery.SourceFileLoader("orca_command", "/usr/bin/orca")
command = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(command)
command.otherOrcas = lambda: []
command.setProcessName = lambda name: None
sys.argv = ["orca", *sys.argv[1:]]
sys.exit(command.main())

"""asklet.exe under Wine."""

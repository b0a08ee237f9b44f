"""The .deb, the Windows zip and the install."""

# SPDX-License-Identifier: MIT
# fish completion for asklet: the request words as the first argument, the
# option names, and the values of those that take a name, a number or a file.

function __asklet_complete
    set -l earlier (commandline -opc)
    set -l current (commandline -ct)
    set -l request (string lower -- "$earlier[2]")
    contains -- "$request" --help -h -help --version; and return
    if string match -qr '^-[^=]*=' -- $current
        set -l name (string split -m1 = -- $current)[1]
        set -l value (string split -m1 = -- $current)[2]
        set -l values
        switch (string lower -- $name)
            case -buttontype
                set values OK OKCANCEL YESNO YESNOCANCEL
            case -defaultbutton
                set values 1 2 3
            case -icon
                set values QUESTION INFORMATION WARNING EXCLAMATION ERROR
            case -paramfile -command1 -command2
                set values (__fish_complete_path $value)
        end
        for each in $values
            echo "$name=$each"
        end
        return
    end
    printf '%s\n' -buttonType= -defaultButton= -icon= -text= -caption= -newline= -timeout=
    # A script's question starts no command.
    test "$request" = --ask; or printf '%s\n' -command1= -command2=
    printf '%s\n' -paramFile=
    if test (count $earlier) -eq 1
        printf '%s\n' --ask --check --help -h -help --version
    end
end

complete -c asklet -f -a '(__asklet_complete)'

# --shared: the writing commands open the table shared with other writers and
# lock what they write; an append ends the file with its end-of-file marker at
# once, since others may read it before this opener closes. The bytes are
# those of an exclusive run otherwise (header 66 bytes, records 9 bytes).
quorvel-dbf create notes.dbf --field NAME:C:8
quorvel-dbf --shared append notes.dbf NAME=first
quorvel-dbf append notes.dbf NAME=second --shared
quorvel-dbf set --shared notes.dbf 1 NAME=one
quorvel-dbf delete notes.dbf 2 --shared
quorvel-dbf list notes.dbf --all --shared
quorvel-dbf count notes.dbf --shared
@size notes.dbf
@hex notes.dbf 4 4
@hex notes.dbf 66 19

# A record or table that does not exist fails as without --shared.
quorvel-dbf --shared set notes.dbf 3 NAME=three
quorvel-dbf --shared append missing.dbf NAME=x

# A new table has nobody to share with.
quorvel-dbf create other.dbf --field NAME:C:8 --shared
quorvel-dbf new-database . --shared
@ls

# Values travel as UTF-8 on the command line and in the output, and as
# 8-bit bytes in the table: CP1252 unless --codepage says otherwise.
quorvel-dbf create notes.dbf --field TEXT:C:30
quorvel-dbf append notes.dbf "TEXT=Café crème, 5 €"
@hex notes.dbf 66 19
quorvel-dbf list notes.dbf
quorvel-dbf count notes.dbf "--filter=TEXT='Café crème, 5 €'"
quorvel-dbf list notes.dbf --codepage ISO-8859-1
quorvel-dbf list notes.dbf --codepage CP437

# A code page that does not hold ASCII characters as single bytes would find
# no field name and parse no filter in the table's bytes: it is refused.
quorvel-dbf list notes.dbf --codepage UTF-16
quorvel-dbf count notes.dbf --codepage CP037 "--filter=TEXT='Café crème, 5 €'"
quorvel-dbf list notes.dbf --codepage UTF-8

# A character the code page cannot hold is refused; nothing is written.
quorvel-dbf append notes.dbf "TEXT=Жук"
quorvel-dbf count notes.dbf --all
quorvel-dbf append notes.dbf "TEXT=Жук" --codepage CP1251
@hex notes.dbf 97 4
quorvel-dbf list notes.dbf --codepage CP1251

# Quotes and backslashes are escaped in the output.
quorvel-dbf append notes.dbf "TEXT=say \"hi\" to C:\\temp"
quorvel-dbf list notes.dbf

# A byte the code page does not define (0x81 in CP1252) reads as the
# character of the same number, shown as \u0081 like every control character,
# and a value written back keeps the byte: the program reads it the same way.
quorvel-dbf append notes.dbf "TEXT=odd  byte" --codepage ISO-8859-1
@hex notes.dbf 159 11
quorvel-dbf list notes.dbf --filter "TEXT='odd*'"
quorvel-dbf set notes.dbf 4 "TEXT=odd  again"
@hex notes.dbf 159 11
